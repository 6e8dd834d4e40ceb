#pragma once
// JSON records keep their keys in declaration order, as the save file and the tables require.

#include <nlohmann/json.hpp>

namespace eng
{
using Json = nlohmann::ordered_json;
} // namespace eng

/*
 * Looks a name up in one of two places, chosen by whether an override folder is set; the two are
 * never mixed, so a name missing from the folder does not fall back to the embedded table.
 */
#include "platform/Resources.h"

#include "platform/Storage.h"

namespace eng
{

std::optional<std::string> Resources::Load(const std::string& name, std::string* error) const
{
    if (!overrideDir.empty())
    {
        return ReadFile(overrideDir + "/" + name + ".json", MAX_DATA_FILE_BYTES, error);
    }
    for (const EmbeddedResource* r = table; r != nullptr && r->name != nullptr; ++r)
    {
        if (name == r->name)
        {
            // The explicit size keeps any null bytes.
            return std::string(r->bytes, r->size);
        }
    }
    if (error != nullptr)
    {
        *error = "no such resource";
    }
    return std::nullopt;
}

std::string Resources::Describe(const std::string& name) const
{
    if (!overrideDir.empty())
    {
        return overrideDir + "/" + name + ".json";
    }
    return "embedded resource " + name;
}

} // namespace eng

#pragma once
// Read-only text resources by name ("GameSettings/PlayerData"): embedded in the binary by default,
// or read from an override folder (`--data DIR`) holding the same names with a ".json" extension.

#include <optional>
#include <string>

namespace eng
{

struct EmbeddedResource
{
    const char* name;
    const char* bytes;
    unsigned long size;
};

class Resources
{
public:
    // `table` ends with an entry whose name is null; it must outlive this object.
    explicit Resources(const EmbeddedResource* embeddedTable, std::string overrideDirectory = {})
        : table(embeddedTable), overrideDir(std::move(overrideDirectory))
    {
    }

    // The text of the resource, or none (with `error` saying why) when it is missing or cannot be
    // read; an override file above MAX_DATA_FILE_BYTES is refused.
    std::optional<std::string> Load(const std::string& name, std::string* error = nullptr) const;
    // Where a resource comes from, for error messages.
    std::string Describe(const std::string& name) const;

private:
    const EmbeddedResource* table;
    std::string overrideDir;
};

} // namespace eng

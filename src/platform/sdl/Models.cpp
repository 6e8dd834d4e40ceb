/*
 * Turns a model id into geometry: the prefix picks a soldier, target or prop builder, and a null
 * result is replaced by the grey block. Get caches each result under its id, unknown ones
 * included.
 */
#include "platform/sdl/Models.h"

#include "platform/sdl/ModelsBuilder.h"

#include <cstdlib>

namespace eng
{

namespace
{

// "soldier/12" → 12; anything else after the slash → -1.
int SoldierLevel(const std::string& id)
{
    static const std::string PREFIX = "soldier/";
    // At most three digits are accepted, so level cannot exceed 999 or overflow.
    if (id.compare(0, PREFIX.size(), PREFIX) != 0 || id.size() == PREFIX.size() || id.size() > PREFIX.size() + 3)
    {
        return -1;
    }
    int level = 0;
    for (std::size_t i = PREFIX.size(); i < id.size(); ++i)
    {
        if (id[i] < '0' || id[i] > '9')
        {
            return -1;
        }
        level = level * 10 + (id[i] - '0');
    }
    return level;
}

} // namespace

std::unique_ptr<Model> Models::BuildUnknown()
{
    auto model = std::make_unique<Model>();
    ModelsBuilder b(*model);
    b.Box({0.0f, 0.25f, 0.0f}, {0.5f, 0.5f, 0.5f}, Rgb(150, 150, 150));
    model->height = 0.5f;
    model->placeholder = true;
    return model;
}

std::unique_ptr<Model> Models::Build(const std::string& id)
{
    std::unique_ptr<Model> model;
    if (int level = SoldierLevel(id); level >= 0)
    {
        // Ids number soldiers as the player sees them, from 1, like the grid's pictures.
        model = BuildSoldier((level > 0 ? level : 1) - 1);
    }
    else if (id.compare(0, 7, "target/") == 0)
    {
        model = BuildTarget(id.substr(7));
    }
    else
    {
        model = BuildProp(id);
    }
    if (!model)
    {
        model = BuildUnknown();
    }
    model->id = id;
    return model;
}

const Model& Models::Get(const std::string& id)
{
    auto it = cache.find(id);
    if (it == cache.end())
    {
        it = cache.emplace(id, Build(id)).first;
    }
    // The map holds pointers, so the returned reference survives later insertions and rehashing.
    return *it->second;
}

} // namespace eng

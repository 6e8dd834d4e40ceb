#pragma once
// One pool list: the objects of one kind in the order they joined. Membership is not availability:
// a member is free when its node is switched off (its own active flag, so an object in use inside a
// hidden panel is never handed out twice). Lookups are linear scans; the list only grows, and its
// storage is reused, so a warm pool allocates nothing.

#include "platform/Node.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace game
{

// T is what the pool hands out: eng::Node itself, or the component on the node that the pool reads
// (for example the level of a bullet).
template <typename T> class NodePool
{
public:
    struct Member
    {
        eng::Node* node = nullptr;
        T* item = nullptr;
    };

    // The first free member that `fits`, in list order; null when none is free.
    template <typename Fits> Member* FirstFree(Fits&& fits)
    {
        for (Member& m : members)
        {
            if (!m.node->ActiveSelf() && fits(*m.item))
            {
                return &m;
            }
        }
        return nullptr;
    }
    Member* FirstFree()
    {
        return FirstFree([](const T&) { return true; });
    }

    bool Contains(const eng::Node& node) const { return Find(node) != members.end(); }

    // Adds the member unless it is in the list already. True when it was added.
    bool AddIfAbsent(eng::Node& node, T& item)
    {
        if (Contains(node))
        {
            return false;
        }
        members.push_back({&node, &item});
        return true;
    }

    // Takes the member out of the list. True when it was there.
    bool Remove(const eng::Node& node)
    {
        auto it = Find(node);
        if (it == members.end())
        {
            return false;
        }
        members.erase(it);
        return true;
    }

    std::size_t Size() const { return members.size(); }
    bool Empty() const { return members.empty(); }
    const std::vector<Member>& Members() const { return members; }

private:
    typename std::vector<Member>::const_iterator Find(const eng::Node& node) const
    {
        return std::find_if(members.begin(), members.end(), [&node](const Member& m) { return m.node == &node; });
    }

    std::vector<Member> members;
};

// A pool list per soldier level: (level index, list of objects).
template <typename T> struct LevelPool
{
    int level = 0;
    NodePool<T> objects;
};

} // namespace game

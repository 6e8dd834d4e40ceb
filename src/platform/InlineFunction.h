/*
 * Erases a callable's type with two function pointers: one calls the stored object, the other
 * moves or destroys it. Construction goes through Assign, which picks buffer or heap storage at
 * compile time and sets both pointers to match, so later calls need no test of which case applies.
 * The pointers are set together and cleared together, and null pointers mark an empty object.
 */
#pragma once
// A move-only callable that keeps small captures inside itself, so storing a callback costs no
// heap allocation. Tween callbacks and setters use it: a running game creates hundreds of tweens a
// minute and must not allocate for each. A callable larger than the buffer still works; it is
// moved to the heap (the one case that allocates), and `FitsInline<F>` tells which case applies.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace eng
{

template <typename Signature, std::size_t Capacity = 48> class InlineFunction;

template <typename R, typename... Args, std::size_t Capacity> class InlineFunction<R(Args...), Capacity>
{
public:
    // Moving must not throw because MoveFrom is noexcept. With 8-byte pointers and the default
    // capacity, a lambda capturing six pointers fits and one capturing seven goes to the heap.
    template <typename F>
    static constexpr bool
        FitsInline = sizeof(F) <= Capacity &&
                     alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    // InlineFunction itself is excluded so that this template does not compete with the move
    // constructor. The test uses D& because the stored callable is invoked as an lvalue.
    template <typename F, typename D = std::decay_t<F>,
              typename = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) // NOLINT: implicit, like std::function
    {
        Assign<D>(std::forward<F>(f));
    }

    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept
    {
        if (this != &other)
        {
            // MoveFrom builds into the buffer without destroying what is there, so the old
            // callable goes first.
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    InlineFunction& operator=(std::nullptr_t) noexcept
    {
        Reset();
        return *this;
    }

    explicit operator bool() const noexcept { return invoke != nullptr; }

    // Must not be called when empty, as invoke is then null. The const_cast lets a const
    // InlineFunction run a callable that changes its own captures.
    R operator()(Args... args) const { return invoke(const_cast<void*>(Storage()), std::forward<Args>(args)...); }

    void Reset() noexcept
    {
        if (manage != nullptr)
        {
            manage(Op::Destroy, Storage(), nullptr);
        }
        invoke = nullptr;
        manage = nullptr;
    }

private:
    enum class Op
    {
        Move,
        Destroy
    };
    using Invoker = R (*)(void*, Args&&...);
    using Manager = void (*)(Op, void* self, void* other);

    template <typename D, typename F> void Assign(F&& f)
    {
        if constexpr (FitsInline<D>)
        {
            ::new (Storage()) D(std::forward<F>(f));
            invoke = [](void* s, Args&&... a) -> R { return (*static_cast<D*>(s))(std::forward<Args>(a)...); };
            manage = [](Op op, void* self, void* other)
            {
                if (op == Op::Move)
                {
                    ::new (self) D(std::move(*static_cast<D*>(other)));
                }
                // A move also ends the source object's life, so MoveFrom has only to clear the
                // source's pointers.
                static_cast<D*>(op == Op::Move ? other : self)->~D();
            };
        }
        else
        {
            *static_cast<D**>(Storage()) = new D(std::forward<F>(f));
            invoke = [](void* s, Args&&... a) -> R { return (**static_cast<D**>(s))(std::forward<Args>(a)...); };
            manage = [](Op op, void* self, void* other)
            {
                if (op == Op::Move)
                {
                    *static_cast<D**>(self) = *static_cast<D**>(other);
                    // The heap object has changed hands, so nothing is deleted here.
                    return;
                }
                delete *static_cast<D**>(self);
            };
        }
    }

    void MoveFrom(InlineFunction& other) noexcept
    {
        if (other.manage != nullptr)
        {
            other.manage(Op::Move, Storage(), other.Storage());
        }
        invoke = std::exchange(other.invoke, nullptr);
        manage = std::exchange(other.manage, nullptr);
    }

    void* Storage() noexcept { return buffer; }
    const void* Storage() const noexcept { return buffer; }

    alignas(std::max_align_t) unsigned char buffer[Capacity];
    Invoker invoke = nullptr;
    Manager manage = nullptr;
};

} // namespace eng

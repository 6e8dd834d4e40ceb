#pragma once
// The one place that picks the coroutine header: libc++ 13 (Emscripten 3.1.6) only ships
// <experimental/coroutine>, g++ 12 only <coroutine>.

#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro
{
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
} // namespace eng::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace eng::coro
{
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace eng::coro
#else
#error "no coroutine support in this standard library"
#endif

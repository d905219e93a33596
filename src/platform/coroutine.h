#pragma once
// The coroutine library types under one name, brenvik::coro. The standard <coroutine> where the
// library has it; the browser toolchain's libc++ has only the older <experimental/coroutine>,
// whose types are the same ones under std::experimental (its compiler looks them up there).
#if __has_include(<coroutine>)
#include <coroutine>
namespace brenvik::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace brenvik::coro
#else
#include <experimental/coroutine>
namespace brenvik::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace brenvik::coro
#endif

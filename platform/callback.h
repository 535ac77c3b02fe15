// A call kept to be made later, as std::function keeps one, for what the class
// library's handlers are: a function, or a lambda capturing a few pointers or
// references. The callable's bytes are held in place and copied as bytes, so
// it needs no allocation, no copy or destruction of its own per callable, and
// no run-time type information, each of which std::function brings into the
// page's module for every handler. Calling an empty one is a fault: test it
// first, as a handler's caller does.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace ludoria {

template <class TSignature>
class TCallback;

template <class R, class... TArgs>
class TCallback<R(TArgs...)> {
 public:
  TCallback() = default;
  TCallback(std::nullptr_t) {}  // NOLINT: empty, as a handler is before it is set
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TCallback> &&
                                              !std::is_same_v<std::decay_t<F>, std::nullptr_t>>>
  TCallback(F f) {  // NOLINT: as std::function, from any callable
    static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                  "a callback holds what copies as bytes: capture pointers or references");
    static_assert(sizeof(F) <= sizeof(storage_) && alignof(F) <= alignof(void*), "a callback holds four pointers");
    ::new (static_cast<void*>(storage_)) F(f);
    call_ = [](const void* storage, TArgs... args) -> R {
      return (*static_cast<F*>(const_cast<void*>(storage)))(std::forward<TArgs>(args)...);
    };
  }

  explicit operator bool() const { return call_ != nullptr; }
  R operator()(TArgs... args) const { return call_(storage_, std::forward<TArgs>(args)...); }

 private:
  alignas(void*) unsigned char storage_[4 * sizeof(void*)] = {};
  R (*call_)(const void*, TArgs...) = nullptr;
};

}  // namespace ludoria

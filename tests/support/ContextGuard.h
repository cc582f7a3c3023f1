#pragma once
#include "platform/context/ApplicationContext.h"

#include <utility>

// The application context for one test. ScopedContext moves the whole context aside and puts a
// fresh one in its place; ScopedMember does the same for one member (or any other value). The
// previous state comes back whatever ends the scope: the test's end, a failed assertion returning
// from it, an exception unwinding it. What the replacing context owns is freed first, in the
// context's order.

class ScopedContext {
public:
    // A fresh context. The message boxes, waiting windows, rich-text reader and data-aware error
    // report installed in the current one (the window kit, the message seam) stay installed: they
    // are what shows the boxes, not a state of the program.
    ScopedContext() : saved_(std::move(AppContext)) {
        AppContext = ApplicationContext();
        AppContext.messageBoxes = saved_.messageBoxes;
        AppContext.waiting = saved_.waiting;
        AppContext.richText = saved_.richText;
        AppContext.dataAwareErrors = saved_.dataAwareErrors;
    }
    ~ScopedContext() {
        AppContext.release();
        AppContext = std::move(saved_);
    }
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;

private:
    ApplicationContext saved_;
};

template <class T> class ScopedMember {
public:
    template <class U>
    ScopedMember(T& member, U&& value)
        : member_(member), saved_(std::exchange(member, std::forward<U>(value))) {}
    ~ScopedMember() { member_ = std::move(saved_); }
    ScopedMember(const ScopedMember&) = delete;
    ScopedMember& operator=(const ScopedMember&) = delete;

private:
    T& member_;
    T saved_;
};
// The member's own type decides: ScopedMember g(WTypeDoc, "FA") holds a QString.
template <class T, class U> ScopedMember(T&, U&&) -> ScopedMember<T>;

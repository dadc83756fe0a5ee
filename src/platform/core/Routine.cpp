/*
 * Suspends a routine by noting in its promise when to wake.
 */
#include "platform/core/Routine.h"

#include "platform/core/Time.h"

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::Seconds;
    h.promise().wakeAt = Time::time() + seconds;
}

#pragma once
#include <functional>

// "Ask the application to terminate": the program's run ends at the next check of the start-up
// sequence or when its message loop regains control. Tests install their own handler in place of
// leaving the event loops.
namespace Application {
void Terminate();
bool Terminated();
// Clears the request (a new run, or the next test).
void ResetTerminated();
// Replaces what Terminate does besides raising the flag (default: leave every event loop);
// an empty function restores the default.
void SetTerminateHandler(std::function<void()> handler);
} // namespace Application

#pragma once

// "Ask the application to terminate": the program's run ends at the next check of the start-up
// sequence or when its message loop regains control. The request and what it does besides
// raising it (by default: leave every event loop) are members of the application context, so a
// test replaces the handler there and a new context starts with no request.
namespace Application {
void Terminate();
bool Terminated();
} // namespace Application

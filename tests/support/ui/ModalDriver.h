#pragma once
#include <functional>

class QWidget;

// Drives the next modal window as soon as its event loop runs: `drive` gets the window; none
// running is a failure of the test.
void inNextModal(std::function<void(QWidget*)> drive);

#pragma once
#include <QIcon>

// The priority's picture of the mail windows: a red triangle up for a high priority, a blue one
// down for a low one, none for normal (Mime::Priorite values).
QIcon IconePriorite(int priorite);

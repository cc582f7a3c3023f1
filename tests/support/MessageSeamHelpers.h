#pragma once
#include "common/core/MessageDlg.h"

#include <QList>
#include <QStringList>
#include <utility>

// What the tests read of the message seam: the boxes shown since it was installed or cleared.
QList<std::pair<MessageSeam::Kind, QString>> shownBoxes();
// The texts of the boxes of one kind, in order.
QStringList shownTexts(MessageSeam::Kind kind);
// True when a box of that kind whose text holds `part` was shown.
bool shownContains(MessageSeam::Kind kind, const QString& part);

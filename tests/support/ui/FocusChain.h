#pragma once
#include <QStringList>

class QWidget;

// The object names of the controls Tab goes through, from `first` on, `count` of them: the
// visible widgets that take the focus by Tab (the inner parts of a control, such as a list's
// scroll bars, are passed over).
QStringList tabOrder(QWidget* first, int count);

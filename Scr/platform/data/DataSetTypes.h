#pragma once
#include <QFlags>
#include <QString>
#include <QtGlobal>
#include <functional>

// The small types the dataset layer's classes share: states, kinds, update statuses and actions,
// search options, bookmarks and the handler signatures.

class EDatabaseError;
class TDataSet;
class TDataSource;
class TField;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields };
enum class TFieldKind { fkData, fkCalculated, fkLookup };
enum class TUpdateKind { ukModify, ukInsert, ukDelete };
enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
// What an update-error handler tells ApplyUpdates to do with the row that failed:
// uaFail raises the error again (the default), uaAbort ends the apply with a silent abort,
// uaSkip leaves the row pending and goes on, uaApplied counts the row as written and goes on.
enum class TUpdateAction { uaFail, uaAbort, uaSkip, uaApplied };

enum TLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

// A row position kept across moves; 0 is no bookmark. Valid until the dataset is closed or emptied.
using TBookmark = quint64;

using TDataSetNotifyEvent = std::function<void(TDataSet&)>;
using TFieldNotifyEvent = std::function<void(TField&)>;
// displayText is true for the text shown in grids and labels, false for the text put in an editor.
using TFieldGetTextEvent = std::function<void(TField&, QString& text, bool displayText)>;
using TFieldSetTextEvent = std::function<void(TField&, const QString& text)>;
using TUpdateErrorEvent = std::function<void(TDataSet&, const EDatabaseError&, TUpdateKind, TUpdateAction&)>;
using TFilterRecordEvent = std::function<void(TDataSet&, bool& accept)>;

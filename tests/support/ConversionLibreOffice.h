#pragma once
#include <QString>

// A file turned by LibreOffice headless (nobody's code here) into another format ("xls",
// "xlsx"), written beside it under the same name; its profile lives in the same folder. Returns
// the path of the converted file, empty when LibreOffice did not finish in three minutes.
QString ConvertirParLibreOffice(const QString& source, const QString& format);

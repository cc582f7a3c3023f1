#pragma once
#include <QString>

namespace rpt {

// True when the text is an RTF document (it starts with "{\rtf"), the form in which the rich-text
// fields written by the older editions of the program are stored.
bool isRtf(const QString& text);

// The HTML of an RTF document, for printing: paragraphs with their alignment, bold, italic,
// underline, font size and colour of the characters, line breaks and tabs; characters given as
// Windows-1252 codes ("\'e9") or Unicode ("\u8364?"). Font tables, style sheets, pictures and
// every other destination are left out; unknown control words are ignored.
QString rtfToHtml(const QString& rtf);

} // namespace rpt

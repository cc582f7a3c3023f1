/*
 * Reduces the list kept by MessageSeam::shown() to what a test compares: pairs of kind and text,
 * the texts of one kind, or whether a part appears. The list is only read, never cleared.
 */
#include "support/MessageSeamHelpers.h"

QList<std::pair<MessageSeam::Kind, QString>> shownBoxes() {
    QList<std::pair<MessageSeam::Kind, QString>> boxes;
    for (const auto& s : MessageSeam::shown())
        boxes.append({s.kind, s.text});
    return boxes;
}

QStringList shownTexts(MessageSeam::Kind kind) {
    QStringList texts;
    for (const auto& s : MessageSeam::shown())
        if (s.kind == kind)
            texts.append(s.text);
    return texts;
}

bool shownContains(MessageSeam::Kind kind, const QString& part) {
    for (const auto& s : MessageSeam::shown())
        if (s.kind == kind && s.text.contains(part))
            return true;
    return false;
}

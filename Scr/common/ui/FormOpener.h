#pragma once
#include "common/core/Sablier.h"
#include "common/core/UCommun.h" // ErreurZoneNonRenseignee

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

namespace FormOpenerDetail {
int creerFicheSelect(const QMetaObject& cls, QDialog* current, const std::function<QDialog*()>& create,
                     const std::function<void(QDialog*)>& store);
QDialog* creerFicheSelectMaxSize(const QMetaObject& cls, QDialog* current,
                                 const std::function<QDialog*()>& create,
                                 const std::function<void(QDialog*)>& store);
} // namespace FormOpenerDetail

// Opens a screen modally through its global instance variable: an open window of the class (or of
// a derived class) is shown again instead of a new one; otherwise the window is created (hourglass
// meanwhile), given a dialog border and key preview (the kit opens it centred within the screen,
// PlacementFenetres.h), and freed when it closes, which
// clears the variable. Gives back the modal result. A window that fails to build shows its message
// in the plain message box and the exception goes on to the caller.
template <class T, class Create> int CreerFicheSelect(QPointer<T>& instance, Create&& create) {
    static_assert(QtPrivate::HasQ_OBJECT_Macro<T>::Value, "a screen class needs Q_OBJECT to be told apart");
    return FormOpenerDetail::creerFicheSelect(
        T::staticMetaObject, instance.data(), [&]() -> QDialog* { return create(); },
        [&](QDialog* d) { instance = qobject_cast<T*>(d); });
}
template <class T> int CreerFicheSelect(QPointer<T>& instance) {
    return CreerFicheSelect(instance, [] { return new T(); });
}

// The same search or creation for a window that stays open beside its caller (the companion's
// planner): sizeable, with its minimise and maximise buttons, shown maximised and without
// modality; the call returns at once with the window. An open one is brought to the front as it
// is (a minimised one stays so). A window that fails to build frees what was made, clears the
// variable and the exception goes on to the caller.
template <class T, class Create> T* CreerFicheSelectMaxSize(QPointer<T>& instance, Create&& create) {
    static_assert(QtPrivate::HasQ_OBJECT_Macro<T>::Value, "a screen class needs Q_OBJECT to be told apart");
    return qobject_cast<T*>(FormOpenerDetail::creerFicheSelectMaxSize(
        T::staticMetaObject, instance.data(), [&]() -> QDialog* { return create(); },
        [&](QDialog* d) { instance = qobject_cast<T*>(d); }));
}

// Gives the focus to a control unless it lies on a page of a tabbed pager that is not shown.
void DonnerFocus(QWidget* control);

// True when the text is one of the list, ignoring case.
bool ChaineDansListe(const QString& texte, const QStringList& liste);

// SIREN check: a blank text is accepted; otherwise exactly nine digits passing the Luhn rule.
bool ControleSIREN(const QString& texte);

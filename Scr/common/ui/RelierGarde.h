#pragma once
#include "platform/ui/DataAware.h"

#include <QObject>
#include <type_traits>
#include <utility>

// The one way to connect a handler under the data-aware error net (DataAware::Guarded): a refused
// value or a failed save raised by the handler is shown in the error box, a silent abort (EAbort)
// just ends it, and neither crosses the event loop.
//
//   RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmSomething::BtnEnregistrerClick);
//   RelierGarde(RgMode, &TRadioGroup::Click, this, [this](int i) { RgModeClick(i); });
//
// The handler is a member function of the receiver, taking the signal's first arguments (or
// none), or a callable (a lambda) likewise. Garde(f) gives the same net to an action connected
// otherwise (a QAction, a callback of a data module).

namespace RelierGardeDetail {
template <class F, class Appel> struct Enveloppe;
template <class F, class R, class C, class... A> struct Enveloppe<F, R (C::*)(A...) const> {
    static auto faire(F f) {
        return [f = std::move(f)](A... a) { DataAware::Guarded([&] { f(a...); }); };
    }
};
template <class F, class R, class C, class... A> struct Enveloppe<F, R (C::*)(A...)> {
    static auto faire(F f) {
        return [f = std::move(f)](A... a) mutable { DataAware::Guarded([&] { f(a...); }); };
    }
};
} // namespace RelierGardeDetail

// The callable f, its arguments kept, run under the net.
template <class F> auto Garde(F f) {
    return RelierGardeDetail::Enveloppe<F, decltype(&F::operator())>::faire(std::move(f));
}

template <class Emetteur, class Signal, class Recepteur, class C, class R, class... A>
QMetaObject::Connection RelierGarde(Emetteur* emetteur, Signal signal, Recepteur* recepteur,
                                    R (C::*gestionnaire)(A...)) {
    static_assert(std::is_base_of_v<C, Recepteur>, "the handler is a member of the receiver");
    return QObject::connect(emetteur, signal, recepteur, [recepteur, gestionnaire](A... a) {
        DataAware::Guarded([&] { (recepteur->*gestionnaire)(a...); });
    });
}

template <class Emetteur, class Signal, class F>
QMetaObject::Connection RelierGarde(Emetteur* emetteur, Signal signal, const QObject* contexte,
                                    F gestionnaire) {
    return QObject::connect(emetteur, signal, contexte, Garde(std::move(gestionnaire)));
}

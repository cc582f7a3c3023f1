// RelierGarde: a handler connected under the data-aware error net shows its failures in the error
// box, ends silently on an abort, and gets the signal's arguments.
#include "common/ui/RelierGarde.h"
#include "common/ui/RadioGroup.h"
#include "platform/data/DbTypes.h"
#include "support/MessageSeamHelpers.h"
#include "support/TempHome.h"

#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
class Recepteur : public QObject {
public:
    // The two throwing handlers differ only in the exception type, which decides whether a box
    // appears.
    void Echouer() { throw EDatabaseError(QStringLiteral("Enregistrement impossible")); }
    void Abandonner() { throw EAbort(); }
    void Choisir(int i) { choix = i; }
    int choix = -1;
};
} // namespace

TEST(RelierGarde, AHandlersFailureIsShownAndAnAbortEndsItSilently) {
    TempHome t;
    Recepteur r;
    QPushButton echec, abandon;
    RelierGarde(&echec, &QPushButton::clicked, &r, &Recepteur::Echouer);
    RelierGarde(&abandon, &QPushButton::clicked, &r, &Recepteur::Abandonner);
    // The abort goes first, while the list of messages is still empty; the single message counted
    // afterwards can then come only from echec.
    abandon.click();
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    echec.click();
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].kind, MessageSeam::Kind::Erreur);
    EXPECT_EQ(MessageSeam::shown()[0].text, "Enregistrement impossible");
}

TEST(RelierGarde, TheHandlerGetsTheSignalsArguments) {
    TempHome t;
    Recepteur r;
    TRadioGroup g(QStringLiteral("RgEssai"), QString(), {QStringLiteral("Un"), QStringLiteral("Deux")});
    RelierGarde(&g, &TRadioGroup::Click, &r, &Recepteur::Choisir);
    g.Item(1)->click();
    EXPECT_EQ(r.choix, 1);
    int vu = -1;
    // This adds a second handler to the same signal, so the next click runs Choisir as well. The
    // index is stored before the throw, which lets one click prove both that the argument arrived
    // and that a plain standard exception, not just a database error, has its text shown.
    RelierGarde(&g, &TRadioGroup::Click, &r, [&](int i) {
        vu = i;
        throw std::runtime_error("Choix refusé");
    });
    g.Item(0)->click();
    EXPECT_EQ(vu, 0);
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].text, "Choix refusé");
}

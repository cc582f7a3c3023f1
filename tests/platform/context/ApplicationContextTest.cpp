#include "platform/context/ApplicationContext.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "settings/objects/TPrefixe.h"
#include "support/ContextGuard.h"
#include "support/TempHome.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
// An object that writes its name into a log when it is freed.
struct Trace {
    Trace(QStringList& l, const char* n) : log(l), name(QString::fromUtf8(n)) {}
    ~Trace() { log.append(name); }
    QStringList& log;
    QString name;
};
std::unique_ptr<Trace> trace(QStringList& log, const char* name) {
    return std::make_unique<Trace>(log, name);
}
std::string freed(const QStringList& log) {
    return log.join(QStringLiteral(", ")).toStdString();
}
} // namespace

TEST(ApplicationContext, NamesAreTheMembersOfTheOneContext) {
    ScopedContext context;
    WExercice = 12;
    WTypeDoc = "FA";
    WSaisieManuelleAV = true;
    EXPECT_EQ(AppContext.livres.WExercice, 12);
    EXPECT_EQ(AppContext.commun.WTypeDoc, "FA");
    EXPECT_TRUE(AppContext.parametres.WSaisieManuelleAV);
    AppContext.livres.WDtDebEx = QDate(2024, 1, 1);
    EXPECT_EQ(WDtDebEx, QDate(2024, 1, 1));
    EXPECT_EQ(&MdBaseFactDev, &AppContext.commun.MdBaseFactDev);
}

TEST(ApplicationContext, WhatItOwnsIsFreedInReverseOrderAndTheSettingsLastInTheirOwnOrder) {
    QStringList log;
    {
        ScopedContext context;
        AppContext.adopt(trace(log, "module central"));
        AppContext.adoptSetting(trace(log, "ParamEnt"));
        AppContext.adoptSetting(trace(log, "ParamEdt"));
        AppContext.adopt(trace(log, "fenêtre principale"));
        AppContext.adoptSetting(trace(log, "ParamGene"));
        EXPECT_TRUE(log.isEmpty());
    }
    EXPECT_EQ(freed(log), "fenêtre principale, module central, ParamEnt, ParamEdt, ParamGene");
}

TEST(ApplicationContext, ReleaseFreesWhatItOwnsOnce) {
    QStringList log;
    ScopedContext context;
    AppContext.adopt(trace(log, "module central"));
    AppContext.release();
    EXPECT_EQ(freed(log), "module central");
    EXPECT_EQ(MdBaseFactDev, nullptr);
    AppContext.release(); // nothing left
    EXPECT_EQ(freed(log), "module central");
}

TEST(ApplicationContext, AContextReplacedInAScopeLeftByAnExceptionIsBackAfterwards) {
    ScopedContext outer;
    WExercice = 3;
    WTypeDoc = "DV";
    QStringList log;
    try {
        ScopedContext inner;
        EXPECT_EQ(WExercice, 0); // a fresh context
        EXPECT_TRUE(WTypeDoc.isEmpty());
        WExercice = 9;
        AppContext.adopt(trace(log, "module du test"));
        ScopedMember type(WTypeDoc, "AV");
        throw std::runtime_error("échec du test");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(WExercice, 3);
    EXPECT_EQ(WTypeDoc, "DV");
    EXPECT_EQ(freed(log), "module du test"); // freed on the way out
}

TEST(ApplicationContext, OneMemberComesBackWhateverEndsTheScope) {
    ScopedContext context;
    WExercice = 5;
    try {
        ScopedMember exercice(WExercice, 8);
        EXPECT_EQ(AppContext.livres.WExercice, 8);
        throw std::runtime_error("échec");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(WExercice, 5);
    {
        ScopedMember horloge(AppContext.fixedNow, QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
        EXPECT_TRUE(AppContext.fixedNow.isValid());
    }
    EXPECT_FALSE(AppContext.fixedNow.isValid());
}

TEST(ApplicationContext, AFreshContextKeepsTheBoxesThatAreInstalled) {
    TempHome home; // its own context, with the message seam
    ASSERT_TRUE(MessageSeam::installed());
    {
        ScopedContext inner;
        EXPECT_TRUE(MessageSeam::installed());
        MessageDlgInfo("dans le contexte du test");
    }
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].text, "dans le contexte du test");
}

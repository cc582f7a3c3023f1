#include "common/core/MessageDlg.h"

#include "platform/context/ApplicationContext.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cstdio>
#include <memory>

namespace {

// The text of a box without its mark-up, for the standard error output.
QString mdTexteBrut(const QString& message) {
    static const QRegularExpression saut(QStringLiteral("<BR>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression balise(QStringLiteral("<[^>]*>"));
    QString t = message;
    t.replace(saut, QStringLiteral("\n"));
    t.remove(balise);
    t.replace(QLatin1String("&lt;"), QLatin1String("<"));
    t.replace(QLatin1String("&gt;"), QLatin1String(">"));
    t.replace(QLatin1String("&quot;"), QLatin1String("\""));
    t.replace(QLatin1String("&#39;"), QLatin1String("'"));
    t.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return t;
}

void mdConsole(const QString& message) {
    const QString programme = QCoreApplication::applicationName();
    std::fprintf(stderr, "%s : %s\n", qPrintable(programme), qPrintable(mdTexteBrut(message)));
    std::fflush(stderr);
}

} // namespace

namespace MessageSeam {
namespace {
struct Answer {
    bool oui;
    bool nePlusDemander;
    int choix = -1; // a question of three answers' button; -1: from oui
};

// The seam: records each box and answers it from its queue. It keeps the boxes it stands in
// front of, which uninstall puts back.
class BoitesEnregistrees final : public IBoitesMessages {
public:
    explicit BoitesEnregistrees(std::shared_ptr<IBoitesMessages> precedentes)
        : precedentes_(std::move(precedentes)) {}

    bool Info(const QString& message) override { return record(Kind::Info, message, {}, nullptr); }
    bool Erreur(const QString& message) override { return record(Kind::Erreur, message, {}, nullptr); }
    bool InfoAsk(const QString& statement, const QString& question) override {
        return record(Kind::InfoAsk, statement, question, nullptr);
    }
    bool InfoAskEnq(bool& nePlusDemander) override {
        return record(Kind::InfoAskEnq, {}, {}, &nePlusDemander);
    }
    void Standard(const QString& message) override { record(Kind::Standard, message, {}, nullptr); }
    int InfoAsk3Btn(const QString& ligne1, const QString& ligne2, const QString&, const QString&) override {
        shown_.append({Kind::InfoAsk3Btn, ligne1, ligne2});
        if (answers_.isEmpty())
            return 2;
        const Answer a = answers_.takeFirst();
        return a.choix >= 0 ? a.choix : (a.oui ? 0 : 1);
    }

    bool record(Kind kind, const QString& text, const QString& question, bool* nePlusDemander) {
        shown_.append({kind, text, question});
        if (kind == Kind::Info || kind == Kind::Erreur || kind == Kind::Standard)
            return true;
        Answer a{false, false};
        if (!answers_.isEmpty())
            a = answers_.takeFirst();
        if (nePlusDemander)
            *nePlusDemander = a.oui ? false : a.nePlusDemander;
        return a.oui;
    }

    QList<Shown> shown_;
    QList<Answer> answers_;
    std::shared_ptr<IBoitesMessages> precedentes_;
};

BoitesEnregistrees* seam() {
    return dynamic_cast<BoitesEnregistrees*>(AppContext.messageBoxes.get());
}
} // namespace

void install() {
    if (BoitesEnregistrees* s = seam()) {
        s->shown_.clear();
        s->answers_.clear();
        return;
    }
    AppContext.messageBoxes = std::make_shared<BoitesEnregistrees>(AppContext.messageBoxes);
}

void uninstall() {
    if (BoitesEnregistrees* s = seam())
        AppContext.messageBoxes = s->precedentes_;
}

bool installed() {
    return seam() != nullptr;
}

void queueAnswer(bool oui, bool nePlusDemander) {
    if (BoitesEnregistrees* s = seam())
        s->answers_.append({oui, nePlusDemander});
}

void queueChoix(int choix) {
    if (BoitesEnregistrees* s = seam())
        s->answers_.append({choix == 0, false, choix});
}

const QList<Shown>& shown() {
    static const QList<Shown> aucune;
    const BoitesEnregistrees* s = seam();
    return s ? s->shown_ : aucune;
}

void clear() {
    if (BoitesEnregistrees* s = seam()) {
        s->shown_.clear();
        s->answers_.clear();
    }
}
} // namespace MessageSeam

bool MessageDlgInfo(const QString& message) {
    if (IBoitesMessages* b = AppContext.messageBoxes.get())
        return b->Info(message);
    mdConsole(message);
    return true;
}

bool MessageDlgErreur(const QString& message) {
    if (IBoitesMessages* b = AppContext.messageBoxes.get())
        return b->Erreur(message);
    mdConsole(message);
    return true;
}

bool MessageDlgInfoAsk(const QString& statement, const QString& question) {
    if (IBoitesMessages* b = AppContext.messageBoxes.get())
        return b->InfoAsk(statement, question);
    mdConsole(question.isEmpty() ? statement : statement + QStringLiteral("<BR>") + question);
    return false;
}

bool MessageDlgInfoAsk(const QString& statement, const QString& question, const QString& btn1,
                       const QString& btn2) {
    if (IBoitesMessages* b = AppContext.messageBoxes.get())
        return b->InfoAskBoutons(statement, question, btn1, btn2);
    mdConsole(question.isEmpty() ? statement : statement + QStringLiteral("<BR>") + question);
    return false;
}

bool MessageDlgInfoAskEnq(bool& nePlusDemander) {
    if (IBoitesMessages* b = AppContext.messageBoxes.get())
        return b->InfoAskEnq(nePlusDemander);
    nePlusDemander = false;
    return false;
}

int MessageDlgInfoAsk_3Btn(const QString& ligne1, const QString& ligne2, const QString& btn1,
                           const QString& btn2) {
    if (IBoitesMessages* b = AppContext.messageBoxes.get())
        return b->InfoAsk3Btn(ligne1, ligne2, btn1, btn2);
    mdConsole(ligne2.trimmed().isEmpty() ? ligne1 : ligne1 + QStringLiteral("<BR>") + ligne2);
    return 2;
}

void MessageDlgStandard(const QString& message) {
    if (IBoitesMessages* b = AppContext.messageBoxes.get()) {
        b->Standard(message);
        return;
    }
    mdConsole(message);
}

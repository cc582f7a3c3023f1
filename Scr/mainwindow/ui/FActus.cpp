/*
 * Two small read-only windows built on the shared information form. The news window stacks five
 * HTML pages and uses five number labels as links: a mouse release on a label reaches the event
 * filter, which calls AfficherPage to switch the page and restyle the labels together. The credits
 * window holds one HTML text that a timer moves down step by step and sends back to the top at the
 * end. Both constructors build the contents, and each showEvent puts its window back in its
 * starting position.
 */
#include "mainwindow/ui/FActus.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Page n is the entry at index n - 1, so the order here is the order of the number labels. The
// text is UTF-8 and has to go through QString::fromUtf8 to keep its accents.
const char* const kPages[5] = {
    "<h3>Le statut de micro-entrepreneur</h3><p>Le régime de la micro-entreprise permet de créer une "
    "activité "
    "avec des formalités simplifiées : les cotisations sociales sont calculées sur le chiffre d'affaires "
    "encaissé, déclaré chaque mois ou chaque trimestre.</p>",
    "<h3>Les plafonds de chiffre d'affaires</h3><p>Le régime s'applique tant que le chiffre d'affaires "
    "annuel "
    "ne dépasse pas les plafonds fixés pour les ventes de marchandises et pour les prestations de "
    "services.</p>",
    "<h3>La franchise en base de TVA</h3><p>En dessous des seuils de franchise, vos factures portent la "
    "mention "
    "« TVA non applicable, art. 293 B du CGI ». Au-delà, la TVA devient due.</p>",
    "<h3>Le versement libératoire</h3><p>Sous conditions de revenus, l'impôt sur le revenu peut être payé en "
    "même temps que les cotisations sociales, par un pourcentage du chiffre d'affaires.</p>",
    "<h3>Les nouveautés de l'année</h3><p>Les taux de cotisations, les plafonds et les seuils de TVA de "
    "l'année sont intégrés à cette version : vérifiez votre profil dans le paramétrage.</p>",
};
} // namespace

TFrmActus::TFrmActus(QWidget* parent) : TFrmInformation(parent, "FrmActus", QStringLiteral("Actualités")) {
    PcPages = new QStackedWidget(this);
    PcPages->setObjectName(QStringLiteral("PcPages"));
    auto* liens = new QHBoxLayout;
    auto* lblPage = new QLabel(QStringLiteral("Page"), this);
    lblPage->setObjectName(QStringLiteral("LblPage"));
    liens->addWidget(lblPage);
    for (int i = 0; i < 5; ++i) {
        // The temporary byte array behind constData() lives until the end of this full statement,
        // long enough for texte to copy the name. Storing that pointer for later use would leave
        // it dangling.
        Pages[size_t(i)] =
            texte(QStringLiteral("Page%1").arg(i + 1).toLatin1().constData(), QString::fromUtf8(kPages[i]));
        PcPages->addWidget(Pages[size_t(i)]);
        auto* l = new QLabel(QString::number(i + 1), this);
        l->setObjectName(QStringLiteral("LblPage%1").arg(i + 1));
        l->setCursor(Qt::PointingHandCursor);
        // A plain QLabel has no clicked signal, so the window watches the label's events itself.
        l->installEventFilter(this);
        LblPages[size_t(i)] = l;
        liens->addWidget(l);
    }
    liens->addStretch();
    // The base constructor has already created BtnFermer; it still has to be placed in a layout
    // here.
    liens->addWidget(BtnFermer);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(PcPages, 1);
    lay->addLayout(liens);
    resize(600, 420);
}

// n counts from 1 while the stack and the arrays count from 0. With n = 5 the stack shows index 4,
// and the labels at 0 to 3 are underlined while the one at 4 is not.
void TFrmActus::AfficherPage(int n) {
    PcPages->setCurrentIndex(n - 1);
    for (int i = 0; i < 5; ++i) {
        QFont f = LblPages[size_t(i)]->font();
        f.setBold(true);
        f.setUnderline(i != n - 1); // the other pages read as links
        LblPages[size_t(i)]->setFont(f);
    }
}

void TFrmActus::showEvent(QShowEvent* e) {
    AfficherPage(5);
    TFrmInformation::showEvent(e);
}

bool TFrmActus::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 5; ++i)
            if (o == LblPages[size_t(i)]) {
                AfficherPage(i + 1);
                // The release is consumed here; other events go on to the base class.
                return true;
            }
    }
    return TFrmInformation::eventFilter(o, e);
}

TFrmCredits::TFrmCredits(QWidget* parent) : TFrmInformation(parent, "FrmCredits", QStringLiteral("Crédits")) {
    HtmCredits =
        texte("HtmCredits",
              QStringLiteral("<div align=\"center\"><h3>Brevalis ME</h3><p><b>Conception de "
                             "l'application</b><br>L'équipe Brevalis</p><p><b>Conception du site "
                             "internet</b><br>L'équipe Brevalis</p><p><b>Développement web</b><br>L'équipe "
                             "Brevalis</p><p><b>Police de caractères</b><br>DejaVu Sans, licence "
                             "libre</p><p><b>Composants</b><br>Qt, Firebird, libcurl, libsodium</p></div>"));
    // Hiding the bar does not remove its range or value, and the timer below scrolls through them.
    HtmCredits->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(HtmCredits, 1);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnFermer);
    lay->addLayout(bas);
    resize(420, 360);
    defilement_ = new QTimer(this);
    defilement_->setInterval(60);
    connect(defilement_, &QTimer::timeout, this, [this] {
        QScrollBar* b = HtmCredits->verticalScrollBar();
        // With a maximum of 120 the value goes 119, 120, then 0. When the whole text fits, the
        // maximum is 0 and the value stays at 0.
        b->setValue(b->value() >= b->maximum() ? 0 : b->value() + 1);
    });
}

void TFrmCredits::showEvent(QShowEvent* e) {
    HtmCredits->verticalScrollBar()->setValue(0);
    defilement_->start();
    TFrmInformation::showEvent(e);
}

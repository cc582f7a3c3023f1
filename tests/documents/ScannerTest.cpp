// The scanner component: its limits on the device's figures, the device list and the connection,
// the transfer's outcomes; then the same component on SANE's test device.
#include "DocumentsFixture.h"
#include "platform/scan/WiaSane.h"

namespace {

// A component open on the library, connected to its first scanner.
struct Composant {
    std::shared_ptr<BibliothequeFictive> b = std::make_shared<BibliothequeFictive>();
    TWIAScan scan{b};
    QStringList erreurs;
    explicit Composant(std::vector<ScannerFictif> scanners = {ScannerFictif::A4(QStringLiteral("Bureau"))}) {
        b->scanners = std::move(scanners);
        scan.Erreur = [this](const QString& m) { erreurs << m; };
        scan.Avertissement = [this](const QString& m) { erreurs << m; };
        scan.SetOpen(true);
        if (!b->scanners.empty())
            scan.SetSelectedDevice(b->scanners.front().nom);
    }
    QVariant ecrit(int id) const { return b->scanners.at(b->connecte).element->valeurs[id]; }
};

} // namespace

TEST(WIAScan, LimitesDuPeripherique) {
    Composant c;
    c.scan.SetDPI(2400);
    EXPECT_EQ(c.scan.DPI(), 1200); // the optical vertical resolution
    const struct { int ecrit, garde; } reglages[] = {{150, 100}, {-250, -100}, {40, 40}};
    for (const auto& r : reglages) {
        c.scan.SetBrightness(r.ecrit);
        c.scan.SetContrast(r.ecrit);
        EXPECT_EQ(c.scan.Brightness(), r.garde) << r.ecrit;
        EXPECT_EQ(c.scan.Contrast(), r.garde) << r.ecrit;
    }
    c.scan.SetDPI(150);
    c.scan.SetScanWidth(600);
    EXPECT_EQ(c.scan.ScanWidth(), 600);
    c.scan.SetDPI(50); // the bed is 425 pixels wide at 50 DPI
    EXPECT_EQ(c.scan.ScanWidth(), 425);

    // The whole bed at 300 DPI: the extents of an A4 bed, the settings written into the item.
    c.scan.SetDPI(300);
    c.scan.SetBrightness(30);
    c.scan.SetIntent(TWIAIntent::wiGrayscale);
    ASSERT_TRUE(c.scan.Numeriser());
    EXPECT_EQ(c.ecrit(WiaPropriete::EtendueX).toInt(), 2550);
    EXPECT_EQ(c.ecrit(WiaPropriete::EtendueY).toInt(), 3507);
    EXPECT_EQ(c.ecrit(WiaPropriete::DebutX).toInt(), 0);
    EXPECT_EQ(c.ecrit(WiaPropriete::ResolutionX).toInt(), 300);
    EXPECT_EQ(c.ecrit(WiaPropriete::Luminosite).toInt(), 30);
    EXPECT_EQ(c.ecrit(WiaPropriete::TypeDonnees).toInt(), 2);
    EXPECT_EQ(c.ecrit(WiaPropriete::Profondeur).toInt(), 8);
    EXPECT_EQ(c.scan.Image().size(), QSize(2550, 3507));

    // A partial area: the start and the extents as set.
    c.scan.SetScanArea(TWIAScanArea::wsaPartial);
    c.scan.SetScanStartX(500);
    c.scan.SetScanHeight(400);
    ASSERT_TRUE(c.scan.Numeriser());
    EXPECT_EQ(c.ecrit(WiaPropriete::DebutX).toInt(), 500);
    EXPECT_EQ(c.scan.Image().height(), 400);
    EXPECT_TRUE(c.erreurs.isEmpty()) << c.erreurs.join(u'|').toStdString();
}

TEST(WIAScan, ListeEtConnexion) {
    // Two devices of one name: the last one is connected.
    {
        Composant c(
            {ScannerFictif::A4(QStringLiteral("Bureau")), ScannerFictif::A4(QStringLiteral("Bureau"))});
        EXPECT_EQ(c.scan.Peripheriques(), QStringList({QStringLiteral("Bureau"), QStringLiteral("Bureau")}));
        EXPECT_EQ(c.b->connecte, 1);
        EXPECT_EQ(c.scan.WIAPresent(), TWIAPresence::wpYes);
        EXPECT_THROW(c.scan.SetSelectedDevice(QStringLiteral("Cave")), EWIAException);
    }
    // No optical resolution told: no resolution at all, and the scan is refused for it.
    {
        ScannerFictif s = ScannerFictif::A4(QStringLiteral("Ancien"));
        s.peripherique->valeurs.erase(WiaPropriete::ResolutionOptiqueY);
        Composant c({s});
        EXPECT_EQ(c.scan.DPIMax(), 0);
        EXPECT_EQ(c.scan.DPI(), 0);
        EXPECT_FALSE(c.scan.Numeriser());
        ASSERT_EQ(c.erreurs.size(), 1);
        EXPECT_TRUE(c.erreurs.front().startsWith(QStringLiteral("DPI value 0 is not supported")))
            << c.erreurs.front().toStdString();
    }
    // A device that does not tell its bed is not one the component works with.
    {
        ScannerFictif s = ScannerFictif::A4(QStringLiteral("Photo"));
        s.peripherique->valeurs.erase(WiaPropriete::HauteurVitre);
        Composant c({s});
        EXPECT_FALSE(c.scan.Numeriser());
        EXPECT_EQ(c.erreurs,
                  QStringList{QStringLiteral("Scanner not compatible with this software, sorry!")});
    }
    // No imaging library: an empty list and nothing said.
    {
        auto b = std::make_shared<BibliothequeFictive>();
        b->absente = true;
        TWIAScan scan(b);
        scan.SetOpen(true);
        EXPECT_TRUE(scan.Peripheriques().isEmpty());
        EXPECT_EQ(scan.WIAPresent(), TWIAPresence::wpNo);
    }
    // Open, no device chosen: a setting that needs the device's bed is refused.
    {
        Composant c(std::vector<ScannerFictif>{});
        try {
            c.scan.SetDPI(300);
            ADD_FAILURE() << "no refusal";
        } catch (const EWIAException& e) {
            EXPECT_EQ(e.message(), QStringLiteral("No device selected."));
        }
        TWIAScan ferme(c.b);
        EXPECT_THROW(ferme.SetSelectedDevice(QStringLiteral("Bureau")), EWIAException);
    }
}

TEST(WIAScan, IssuesDuTransfert) {
    Composant c;
    int erreurs = 0, abandons = 0;
    c.scan.OnScanError = [&] { ++erreurs; };
    c.scan.OnScanAbort = [&] { ++abandons; };
    const QImage avant = c.scan.Image();
    c.b->transfert = BibliothequeFictive::Transfert::Erreur;
    EXPECT_FALSE(c.scan.Numeriser());
    c.b->transfert = BibliothequeFictive::Transfert::Abandon;
    EXPECT_FALSE(c.scan.Numeriser());
    EXPECT_EQ(std::make_pair(erreurs, abandons), std::make_pair(1, 1));
    // the progression says stop: abandoned too
    c.b->transfert = BibliothequeFictive::Transfert::Image;
    c.b->etapes = 4;
    int vus = 0;
    c.scan.Progression = [&](int) { return ++vus < 2; };
    EXPECT_FALSE(c.scan.Numeriser());
    EXPECT_EQ(std::make_pair(vus, abandons), std::make_pair(2, 2));
    EXPECT_TRUE(c.scan.Image().isNull());
}

// --- SANE's test device

TEST(WIAScan, PeripheriqueDeTestSane) {
    ConfigurerSane("test-picture \"Color pattern\"\n");
    {
        TWIAScan scan(BibliothequeSane());
        QStringList messages;
        scan.Erreur = [&](const QString& m) { messages << m; };
        scan.SetOpen(true);
        ASSERT_EQ(scan.Peripheriques(), QStringList{QStringLiteral("test:0")});
        scan.SetSelectedDevice(QStringLiteral("test:0"));
        scan.SetDPI(150);
        ASSERT_TRUE(scan.Numeriser()) << messages.join(u'|').toStdString();
        // a bed of 200 mm square at 150 DPI
        EXPECT_NEAR(scan.Image().width(), 1181, 1);
        EXPECT_NEAR(scan.Image().height(), 1181, 1);
        scan.SetIntent(TWIAIntent::wiGrayscale);
        scan.SetScanArea(TWIAScanArea::wsaPartial);
        scan.SetScanStartX(100);
        scan.SetScanWidth(300);
        scan.SetScanHeight(200);
        ASSERT_TRUE(scan.Numeriser()) << messages.join(u'|').toStdString();
        EXPECT_NEAR(scan.Image().width(), 300, 1);
        EXPECT_NEAR(scan.Image().height(), 200, 1);
        EXPECT_TRUE(scan.Image().isGrayscale());
    }
    // The device fails in the transfer: the component's error, no picture.
    ConfigurerSane("read-status-code \"SANE_STATUS_IO_ERROR\"\n");
    {
        TWIAScan scan(BibliothequeSane());
        int erreurs = 0;
        scan.OnScanError = [&] { ++erreurs; };
        scan.SetOpen(true);
        scan.SetSelectedDevice(QStringLiteral("test:0"));
        scan.SetDPI(75);
        EXPECT_FALSE(scan.Numeriser());
        EXPECT_EQ(erreurs, 1);
    }
}

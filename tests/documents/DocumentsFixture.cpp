#include "DocumentsFixture.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class ElementFictif : public IWiaElement {
public:
    explicit ElementFictif(std::shared_ptr<ProprietesFictives> p) : p_(std::move(p)) {}
    IWiaProprietes& Proprietes() override { return *p_; }

private:
    std::shared_ptr<ProprietesFictives> p_;
};

class PeripheriqueFictif : public IWiaPeripherique {
public:
    explicit PeripheriqueFictif(const ScannerFictif& s) : s_(s), element_(s.element) {}
    IWiaProprietes& Proprietes() override { return *s_.peripherique; }
    IWiaElement& Element() override { return element_; }

private:
    ScannerFictif s_;
    ElementFictif element_;
};

class ProprietesNom : public IWiaProprietes {
public:
    explicit ProprietesNom(QString nom) : nom_(std::move(nom)) {}
    bool Existe(int id) override { return id == WiaPropriete::NomPeripherique; }
    QVariant Lire(int) override { return nom_; }
    void Ecrire(int, const QVariant&) override { throw std::runtime_error("read-only"); }
    bool LectureSeule(int) override { return true; }

private:
    QString nom_;
};

class InfoFictive : public IWiaInfoPeripherique {
public:
    InfoFictive(BibliothequeFictive& b, int index) : b_(b), index_(index), nom_(b.scanners.at(index).nom) {}
    IWiaProprietes& Proprietes() override { return nom_; }
    std::unique_ptr<IWiaPeripherique> Connecter() override {
        b_.connecte = index_;
        return std::make_unique<PeripheriqueFictif>(b_.scanners.at(index_));
    }

private:
    BibliothequeFictive& b_;
    int index_;
    ProprietesNom nom_;
};

class GestionnaireFictif : public IWiaGestionnaire {
public:
    explicit GestionnaireFictif(BibliothequeFictive& b) : b_(b) {}
    int Nombre() override { return int(b_.scanners.size()); }
    std::unique_ptr<IWiaInfoPeripherique> Info(int index) override {
        return std::make_unique<InfoFictive>(b_, index - 1);
    }

private:
    BibliothequeFictive& b_;
};

// SANE reads SANE_CONFIG_DIR once, at its first start in the process: set before any test runs.
QTemporaryDir& DossierSane() {
    static QTemporaryDir d;
    return d;
}
[[maybe_unused]] const bool kSaneConfiguree = [] {
    qputenv("SANE_CONFIG_DIR", DossierSane().path().toLocal8Bit());
    QFile dll(DossierSane().filePath(QStringLiteral("dll.conf")));
    dll.open(QIODevice::WriteOnly);
    dll.write("test\n");
    return true;
}();

// The SANE test device's reader thread, ended by a cancelled scan, can leave the C library's
// locale lock taken; a library finaliser then waits on it for ever at the process's exit. The run
// ends here, its verdict as exit code, without the finalisers (every test has cleaned up after
// itself by then, the SANE settings folder removed here).
class SortieSansFinaliseurs : public ::testing::Environment {
public:
    void TearDown() override {
        const bool reussi = ::testing::UnitTest::GetInstance()->Passed();
        std::printf("[==========] %d tests, %d en échec\n",
                    ::testing::UnitTest::GetInstance()->test_to_run_count(),
                    ::testing::UnitTest::GetInstance()->failed_test_count());
        DossierSane().remove();
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(reussi ? 0 : 1);
    }
};
[[maybe_unused]] ::testing::Environment* const kSortie =
    ::testing::AddGlobalTestEnvironment(new SortieSansFinaliseurs);

} // namespace

void ConfigurerSane(const QByteArray& suite) {
    QFile f(DossierSane().filePath(QStringLiteral("test.conf")));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write("number_of_devices 1\nmode Color\ngeometry_max 200.0\nbr_x 200.0\nbr_y 200.0\n" + suite);
}

std::unique_ptr<IWiaGestionnaire> BibliothequeFictive::CreerGestionnaire() {
    if (absente)
        throw std::runtime_error("no imaging library");
    return std::make_unique<GestionnaireFictif>(*this);
}

std::optional<WiaFichierImage> BibliothequeFictive::Transferer(IWiaElement& element, const QString& format,
                                                               const WiaProgression& progression) {
    for (int i = 1; i <= etapes; ++i) {
        if (pauseMs > 0)
            QThread::msleep(pauseMs);
        if (progression && !progression(100 * i / etapes))
            return std::nullopt;
    }
    if (transfert == Transfert::Erreur)
        throw std::runtime_error("paper jam");
    if (transfert == Transfert::Abandon)
        return std::nullopt;
    IWiaProprietes& p = element.Proprietes();
    QImage image(p.Lire(WiaPropriete::EtendueX).toInt(), p.Lire(WiaPropriete::EtendueY).toInt(),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "BMP");
    return WiaFichierImage{format, octets};
}

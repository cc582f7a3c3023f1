#pragma once
#include "common/core/MessageDlg.h"
#include "common/ui/Form.h"

#include <functional>
#include <memory>

class QCheckBox;
class QDialog;
class QLabel;
class QPushButton;
class THTMLabel;

// Sizes of a message box for its texts (pixels, at 96 dots per inch; the boxes are not scaled).
struct MessageBoxLayout {
    int clientWidth = 0;
    int clientHeight = 0;
    int panelHeight = 0;
    int label1Top = 0;
    int label1Width = 0;
    int label1Height = 0;
    int label2Top = 0;
    int label2Width = 0;
    int label2Height = 0;
    bool label2Visible = false;
};
// The window grows with the length of the text, mark-up included, in bands per kind of box.
MessageBoxLayout MessageBoxLayoutFor(MessageSeam::Kind kind, const QString& text,
                                     const QString& question = {});

// The invitation of the satisfaction-survey box.
extern const QString kTexteEnqueteSatisfaction;

// Common frame of the four boxes: title band, light-grey message panel with its icon, buttons.
class TFrmMessageBase : public TForm {
    Q_OBJECT
public:
    QWidget* panel() const { return panel_; }

protected:
    TFrmMessageBase(MessageSeam::Kind kind, QWidget* parent);
    void applyLayout(const MessageBoxLayout& l);
    QPushButton* addButton(const QString& name, const QString& caption, unsigned repos, unsigned survol);
    THTMLabel* addLabel(const QString& name);
    void addOuiNon(const QString& oui = {}, const QString& non = {});
    // The information and error boxes: one label and one OK button.
    void buildSingleMessage(const QString& formName, const QString& caption, const QString& labelName,
                            const QString& buttonName, const QString& message);
    // The question boxes: the statement and the question (LblMessage1, LblMessage2), the buttons
    // that boutons adds, laid out by their length (the statement alone in the larger font).
    void buildTwoLines(const QString& statement, const QString& question,
                       const std::function<void()>& boutons);
    void showEvent(QShowEvent* e) override;
    void reject() override;

    MessageSeam::Kind kind_;
    QWidget* band_ = nullptr;
    QWidget* panel_ = nullptr;
    QLabel* icon_ = nullptr;
    QList<QPushButton*> buttons_;
    QList<std::pair<unsigned, unsigned>> colours_;
    QCheckBox* check_ = nullptr;
    MessageBoxLayout layout_;
};

class TFrmMessageInfo : public TFrmMessageBase {
    Q_OBJECT
public:
    explicit TFrmMessageInfo(const QString& message, QWidget* parent = nullptr);
};

class TFrmMessagesErreur : public TFrmMessageBase {
    Q_OBJECT
public:
    explicit TFrmMessagesErreur(const QString& message, QWidget* parent = nullptr);
};

class TFrmMessageInfoAsk : public TFrmMessageBase {
    Q_OBJECT
public:
    TFrmMessageInfoAsk(const QString& statement, const QString& question, QWidget* parent = nullptr);
    // With the two buttons' own captions ("Oui" and "Non" when empty).
    TFrmMessageInfoAsk(const QString& statement, const QString& question, const QString& btn1,
                       const QString& btn2, QWidget* parent = nullptr);
};

// The question of three answers (MessageDlgInfoAsk_3Btn): "Oui", "Non" or the captions given,
// and "Abandonner".
class TFrmMessageInfoAsk_3btn : public TFrmMessageBase {
    Q_OBJECT
public:
    TFrmMessageInfoAsk_3btn(const QString& ligne1, const QString& ligne2, const QString& btn1 = {},
                            const QString& btn2 = {}, QWidget* parent = nullptr);
    // The button chosen: 0, 1 or 2 ("Abandonner", also the answer of a box closed otherwise).
    int Choix() const { return choix_; }
    // Enter: the button that has the focus.
    void accept() override;

private:
    int choix_ = 2;
};

class TFrmMessageInfoAskEnq : public TFrmMessageBase {
    Q_OBJECT
public:
    explicit TFrmMessageInfoAskEnq(QWidget* parent = nullptr);
    bool nePlusDemander() const;
};

// The boxes as windows: what the window kit installs in the application context.
class TBoitesFenetres final : public IBoitesMessages {
public:
    bool Info(const QString& message) override;
    bool Erreur(const QString& message) override;
    bool InfoAsk(const QString& statement, const QString& question) override;
    bool InfoAskBoutons(const QString& statement, const QString& question, const QString& btn1,
                        const QString& btn2) override;
    bool InfoAskEnq(bool& nePlusDemander) override;
    void Standard(const QString& message) override;
    int InfoAsk3Btn(const QString& ligne1, const QString& ligne2, const QString& btn1,
                    const QString& btn2) override;
};

namespace MessageSeam {
// The window a box would show for these texts, built and sized but neither shown nor run, so that
// tests can look at it (labels, sizes, a screenshot). Null for Kind::Standard.
std::unique_ptr<QDialog> buildWindow(Kind kind, const QString& text, const QString& question = {});
} // namespace MessageSeam

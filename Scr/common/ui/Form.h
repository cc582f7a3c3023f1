#pragma once
#include <QDialog>
#include <QPointer>

class QKeyEvent;

// Base of the program's windows. With key preview on, the window sees every key typed in any
// of its controls before the control does (FormKeyDown), and may consume it.
class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    bool KeyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on);

protected:
    // Return true to consume the key. Called once per key press, before the focused control. An
    // EAbort ends the key silently; any other error is shown in the error box; both consume it.
    virtual bool FormKeyDown(QKeyEvent* e);
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool keyPreview_ = false;
    const QEvent* lastKey_ = nullptr;
    QPointer<QWidget> lastTarget_;
    ulong lastKeyTime_ = 0;
    int lastKeyCode_ = 0;
    Qt::KeyboardModifiers lastModifiers_;
};

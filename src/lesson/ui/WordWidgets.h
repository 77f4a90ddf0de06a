#pragma once
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>
#include <functional>

class QFrame;
class QLineEdit;

namespace lesson {

// Fonts of the word modules: German (and IPA) in DejaVu Sans, Chinese in a CJK face
// named explicitly so Qt never falls back to the Japanese one.
QFont GermanFont(int pixelSize, bool bold = false);
QFont ChineseFont(int pixelSize, bool bold = false);

// A label that reports clicks and double-clicks (display labels, lesson label).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr) : QLabel(parent) {}
signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// A mode button of the bottom bar with its three images: 0 normal, 1 active, 2 done.
class ModeButton : public QToolButton {
    Q_OBJECT
public:
    explicit ModeButton(const QString& caption, QWidget* parent = nullptr);
    void setImageIndex(int index);
    int imageIndex() const { return m_index; }

private:
    int m_index = 0;
};

// Buttons that type ä ö ü ß Ä Ö Ü into an input box, whatever the keyboard layout.
class UmlautBar : public QWidget {
    Q_OBJECT
public:
    explicit UmlautBar(QLineEdit* target, QWidget* parent = nullptr);
};

// A Chinese caption label of the bars.
QLabel* Caption(const QString& text, QWidget* parent);

// A large judgement / voicing button of the drill pages.
QToolButton* BigButton(const char* name, const QString& text, QWidget* parent);

// The white panel with a word, its transcription and meaning rows (35 % / 30 % / 35 %).
QFrame* WordDisplay(QWidget* parent, const QString& name, QLabel* disp, QLabel* roman, QLabel* chinese);

// The tick and cross pictures of the judgements (drawn, no image files).
QPixmap TickPixmap(int size = 48);
QPixmap CrossPixmap(int size = 48);

} // namespace lesson

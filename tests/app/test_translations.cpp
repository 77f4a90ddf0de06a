// Standard buttons and text-field menus read in Chinese once Qt's translations are loaded.
#include "app/Translations.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// Checks the labels Qt itself supplies, on message box buttons and on a line edit's context menu,
// after initTestCase has installed the translations on the application object both tests share.
class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(InstallChineseTranslations(*qApp)); }

    void standardButtonsAreChinese() {
        QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("是否继续？"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
        const QList<QAbstractButton*> buttons = box.buttons();
        QCOMPARE(buttons.size(), 4);
        // Two Latin letters in a row are needed for a match, so a lone mnemonic letter, as in
        // "(&Y)", passes.
        const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
        for (QAbstractButton* b : buttons) {
            QVERIFY2(!b->text().contains(latin), qPrintable(b->text()));
            // An empty label would pass the check above, so one Han character is required too.
            QVERIFY2(b->text().contains(QRegularExpression(QStringLiteral("\\p{Han}"))),
                     qPrintable(b->text()));
        }
    }

    void textFieldMenuIsChinese() {
        QLineEdit edit(QStringLiteral("Haus"));
        // The caller owns this menu. Declared after edit, it is destroyed first.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        bool sawPaste = false;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            QVERIFY2(!a->text().contains(QStringLiteral("Paste")) &&
                         !a->text().contains(QStringLiteral("Copy")),
                     qPrintable(a->text()));
            sawPaste |= a->text().contains(QStringLiteral("粘贴"));
        }
        // Without this, a menu with no actions would pass.
        QVERIFY(sawPaste);
    }
};

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"

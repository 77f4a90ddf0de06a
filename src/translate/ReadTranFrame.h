#pragma once
#include <QPointer>
#include <memory>
#include <optional>

#include "app/ModuleFrame.h"
#include "translate/logic/Glossary.h"
#include "translate/logic/TranslateClient.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSlider;
class QTimer;
class QToolButton;

namespace translate {
class ReadAloud;
}

// "阅读翻译": a German or Chinese text typed or loaded into the upper memo is
// translated by the web service into the lower one, without blocking the window;
// when the service cannot be reached (or none is set) the lower memo gets an
// offline word glossary from the word books instead. The text (or a selection
// taken with the mouse) is read aloud by the speech synthesiser and, on request,
// written as an MP3 file into the output folder.
class TReadTranFrame : public ModuleFrame {
    Q_OBJECT
public:
    TReadTranFrame(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                   QWidget* parent = nullptr);
    ~TReadTranFrame() override;

    void startModule() override;
    void closeDown() override;

    // For tests and benchmarks.
    translate::TranslateClient& client() { return *m_client; }
    translate::ReadAloud& reader() { return *m_reader; }
    QString appId() const { return m_appId; }
    bool online() const { return m_online; }
    QString outputFolder() const { return m_outPath; }
    QString lastRequestUrl() const { return m_lastUrl; }
    // The recorded selection of "鼠标选读" and whether it came from the target memo.
    QString selection() const { return m_selection; }

signals:
    void translationShown(); // the target memo got a translation or the glossary
    void readingFinished(bool completed, const QString& mp3);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildToolBar();
    QWidget* buildOutputStrip();
    QWidget* buildLanguageBar();
    void setMemoFont(QPlainTextEdit* memo, const QString& code);
    void applyFonts();
    void layoutPanels();

    void onTranslateClicked();
    void runTranslation();    // Timer2
    void onConnectionTimer(); // Timer1
    void onConnectionChecked(bool reachable);
    void onTranslated(const translate::TranslateClient::Result& result);
    void onBusyChanged(bool busy);
    void showGlossary(const QString& reason);
    void onSwapClicked();
    void onLoadClicked();
    void onReadClicked();
    void onStopClicked();
    void onReadingFinished(bool completed, const QString& mp3, const QString& mp3Error);
    void onOpenFolderClicked();
    void onFolderClicked();
    void message(const QString& text, QMessageBox::Icon icon = QMessageBox::Information);
    QString serviceUrl() const;

    // Top bar.
    QRadioButton* m_sourceRadio; // sRadioButton1 "原文内容"
    QRadioButton* m_targetRadio; // sRadioButton2 "目标内容"
    QCheckBox* m_selectReadBox;  // sCheckBox1 "鼠标选读"
    QCheckBox* m_mp3Box;         // sCheckBox2 "转换MP3"
    QToolButton* m_loadButton;   // sSpeedButton5 "载 入"
    QToolButton* m_readButton;   // sSpeedButton6 "开 始"
    QToolButton* m_stopButton;   // sSpeedButton7 "停 止"
    QLabel* m_speedLabel;        // sLabel3 "朗读速度"
    QSlider* m_speedBar;         // sTrackBar1
    // Output folder strip.
    QFrame* m_outputStrip;           // sPanel11
    QLineEdit* m_outFileEdit;        // Edit_OutFile
    QToolButton* m_openFolderButton; // sSpeedButton2 "打开文件夹"
    QToolButton* m_folderButton;     // sSpeedButton3 "设置"
    // Text.
    QPlainTextEdit* m_sourceMemo;   // sMemo1
    QFrame* m_lowerPanel;           // language bar and target memo
    QComboBox* m_sourceCombo;       // sComboBox1
    QLabel* m_toLabel;              // sLabel1 "到"
    QToolButton* m_swapButton;      // sSpeedButton1
    QComboBox* m_targetCombo;       // sComboBox2
    QToolButton* m_translateButton; // sSpeedButton4 " 翻  译"
    QLabel* m_busyLabel;            // BusyLabel
    QPlainTextEdit* m_targetMemo;   // sMemo2
    QWidget* m_textArea;

    QTimer* m_checkTimer;     // Timer1
    QTimer* m_translateTimer; // Timer2

    translate::TranslateClient* m_client;
    std::unique_ptr<translate::ReadAloud> m_reader;
    std::optional<translate::Glossary> m_glossary;
    QPointer<QDialog> m_outDirForm;

    QString m_appId;
    QString m_outPath;
    QString m_lastUrl;
    QString m_selection;
    bool m_selectionFromTarget = false;
    bool m_online = false;
    bool m_warned = false; // the connection warning of this opening was shown
    bool m_initialising = false;
};

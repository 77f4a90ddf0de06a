#pragma once
#include <QElapsedTimer>
#include <QPointer>

#include "sentences/ListenFrameBase.h"
#include "sentences/logic/ExportRun.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
#include "lesson/ui/OutDirForm.h"

// "MP3制作" (code 9): one lesson (or every lesson of the book) into MP3 files with
// their lyric files, made on worker threads while the display follows the records.
class TVoiceOutFrame : public sentences::ListenFrameBase {
    Q_OBJECT
public:
    TVoiceOutFrame(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                   QWidget* parent = nullptr);
    ~TVoiceOutFrame() override;

    void startModule() override;
    // A run under way is stopped; its files are finished before the module goes.
    void closeDown() override;
    // A lesson picked in the main window's menu ends a run under way.
    void wordLessonPicked(const CataloguePick& pick) override;
    void sentenceLessonPicked(const CataloguePick& pick) override;

    bool isMaking() const { return m_run.isRunning(); }
    QString outPath() const { return m_outPath; }
    sentences::ExportOptions optionsFromControls() const;
    TOutDirForm* outDirForm() const { return m_outDirForm; }

signals:
    // A making run has ended (done, stopped or failed) and the controls are back.
    void makingFinished(const sentences::RunSummary& summary);

protected:
    void afterRebuild() override;
    void contentKindChosen(bool words) override;

private:
    void startLesson();
    void startBook();
    void beginRun(QVector<sentences::ExportJob> jobs, bool wholeBook);
    void onStartStop();
    void onRecordStarted(int job, int record, int count);
    void onProgress(int permille);
    void onFinished(const sentences::RunSummary& summary);
    void setControlsEnabled(bool on);
    void openFolder();
    void chooseFolder();
    void writeCount(const QString& key, int value);

    QLineEdit* m_outFileEdit;        // Edit_OutFile
    QToolButton* m_openFolderButton; // sSpeedButton2 "打开文件夹"
    QToolButton* m_folderButton;     // sSpeedButton3 "设置"
    QComboBox* m_orderCombo;         // sComboBox1 发音顺序
    QComboBox* m_lrcCodeCombo;       // sComboBox2 歌词编码
    QComboBox* m_formatCombo;        // sComboBox3 输出格式
    QComboBox* m_paramsCombo;        // sComboBox4 音频参数
    QProgressBar* m_gauge;           // sGauge1
    QToolButton* m_startButton;      // sSpeedButton1 "开 始" / "停 止"
    QToolButton* m_bookButton;       // sSpeedButton4 "整本导出"
    QLabel* m_elapsedLabel;          // sLabelFX2
    QTimer* m_elapsedTimer;          // Timer_JS
    QWidget* m_optionColumn = nullptr;
    QWidget* m_formatBar = nullptr;

    sentences::ExportRun m_run;
    QVector<sentences::ExportJob> m_jobs; // targets of the run under way (lesson names, paths)
    bool m_wholeBook = false;
    QElapsedTimer m_clock;
    QString m_outPath;
    QPointer<TOutDirForm> m_outDirForm;
};

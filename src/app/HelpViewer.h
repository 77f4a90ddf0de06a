#pragma once
#include <QUrl>
#include <QWidget>
#include <functional>

class QTextBrowser;
class QLabel;

// The help window: the HTML pages of the Help folder in a browser of our own.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    HelpViewer(QString helpDir, std::function<bool(const QUrl&)> openExternal, QWidget* parent = nullptr);
    // False (and a clear note in the window) when the topic is missing.
    bool openTopic(const QString& topic);
    QTextBrowser* browser() const { return m_browser; }
    QString currentTopic() const;

private:
    QString m_dir;
    std::function<bool(const QUrl&)> m_openExternal;
    QTextBrowser* m_browser;
};

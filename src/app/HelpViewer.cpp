/*
 * Shows the HTML pages of one folder in a window with a back button and a contents button. A page
 * is loaded by name, and clicks on links are routed by hand: web and mail addresses go to the
 * callback, other links are resolved against the page now shown. The browser's source records
 * where the reader is, and the name of the current page is read back from it.
 */
#include "app/HelpViewer.h"

#include "app/Fonts.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

HelpViewer::HelpViewer(QString helpDir, std::function<bool(const QUrl&)> openExternal, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dir(std::move(helpDir)), m_openExternal(std::move(openExternal)) {
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Vokabro 帮助"));
    resize(820, 640);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    auto* bar = new QHBoxLayout;
    auto* back = new QToolButton(this);
    back->setText(QStringLiteral("后退"));
    auto* home = new QToolButton(this);
    home->setText(QStringLiteral("目录"));
    bar->addWidget(back);
    bar->addWidget(home);
    bar->addStretch(1);
    lay->addLayout(bar);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setFont(vkfont::chinese(15));
    // With this off the browser only emits anchorClicked, so the handler below decides where a
    // link goes.
    m_browser->setOpenLinks(false);
    m_browser->setSearchPaths({m_dir});
    lay->addWidget(m_browser, 1);
    connect(back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    // No page is loaded yet, so no signal has set the button's state.
    back->setEnabled(false);
    connect(home, &QToolButton::clicked, this, [this] { openTopic(QStringLiteral("Main.htm")); });
    // Web and mail links go to the system's programs; pages of the folder stay here.
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https") ||
            url.scheme() == QLatin1String("mailto")) {
            if (m_openExternal)
                m_openExternal(url);
            return;
        }
        // From /h/a.htm a link to b.htm becomes /h/b.htm.
        m_browser->setSource(m_browser->source().resolved(url));
    });
}

bool HelpViewer::openTopic(const QString& topic) {
    const QString path = m_dir + QLatin1Char('/') + topic;
    if (!QFileInfo::exists(path)) {
        // The path is placed in HTML, so characters such as & must be escaped to show as text.
        m_browser->setHtml(QStringLiteral("<h2>帮助文件不存在</h2><p>没有找到帮助文件：%1</p>"
                                          "<p>请重新安装『Vokabro』软件。</p>")
                               .arg(path.toHtmlEscaped()));
        return false;
    }
    // The pages' style sheet: the text browser does not follow <link> by itself.
    QFile css(m_dir + QStringLiteral("/style.css"));
    // Must come before setSource: a default style sheet affects only HTML parsed after it is set.
    if (css.open(QIODevice::ReadOnly))
        m_browser->document()->setDefaultStyleSheet(QString::fromUtf8(css.readAll()));
    m_browser->setSource(QUrl::fromLocalFile(path));
    return true;
}

QString HelpViewer::currentTopic() const {
    return QFileInfo(m_browser->source().toLocalFile()).fileName();
}

// Where the filters' messages to the user go. The editor installs a reporter
// that shows a message box; with none installed a message goes to stderr,
// which is what a command-line tool wants.
#pragma once

class QString;

class KvFilterMessageReporter
{
public:
    virtual ~KvFilterMessageReporter();

    virtual void report(const QString& title, const QString& text) = 0;

    // The reporter in use, or null.
    static KvFilterMessageReporter* installed();
    // Makes `reporter` the one in use; null removes it.
    static void install(KvFilterMessageReporter* reporter);
};

// Hands the message to the installed reporter, or writes "title: text" to stderr.
void kvReportFilterMessage(const QString& title, const QString& text);

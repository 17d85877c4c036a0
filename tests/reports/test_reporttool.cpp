// The Excel tool's command: the argument order, the logged text, and the paths it cannot be given;
// the HTML intermediate's title line.
#include "reports/jov_reporthtml.h"
#include "reports/jov_reporttool.h"

#include <gtest/gtest.h>

namespace {

TEST(ExcelToolRun, ArgumentsAndLoggedTextFollowTheToolsCommandLine) {
    jov::ExcelToolRun run{"/i/misc/JovReport", "/i/t.xlsx",           "/tmp/x/jov_report.xml",
                          "/o/r.xlsx",         "/tmp/jov_report.log", false};
    EXPECT_EQ(run.arguments(), (QStringList{"-t", "/i/t.xlsx", "-x", "/tmp/x/jov_report.xml", "-o", "/o/r.xlsx", "-log",
                                            "/tmp/jov_report.log"}));
    EXPECT_EQ(run.commandLineText(),
              "\"/i/misc/JovReport\"  -t \"/i/t.xlsx\" -x \"/tmp/x/jov_report.xml\" -o "
              "\"/o/r.xlsx\" -log \"/tmp/jov_report.log\"");
    run.open = true;
    EXPECT_EQ(run.arguments().mid(6), (QStringList{"-open", "-log", "/tmp/jov_report.log"}));
    EXPECT_TRUE(run.commandLineText().contains("\" -open -log \""));
    EXPECT_TRUE(run.unsafePath().isEmpty());
    // Blanks, semicolons and dollars are data in an argument list; quotes and control characters
    // cannot stand on the tool's documented command line.
    run.output = "/o/my report; $(rm -rf x).xlsx";
    EXPECT_TRUE(run.unsafePath().isEmpty());
    for (const QString& bad : {QString("/o/a\"b.xlsx"), QString("/o/a\nb.xlsx"), QString("/o/a\tb.xlsx")}) {
        run.output = bad;
        EXPECT_EQ(run.unsafePath(), bad);
    }
}

TEST(ExcelToolRun, AMissingToolIsReportedNotRun) {
    jov::ExcelToolRun run{"/nonexistent/JovReport", "t", "x", "o", "l", false};
    QString why;
    EXPECT_EQ(jov::runExcelTool(run, &why), -1);
    EXPECT_FALSE(why.isEmpty());
}

TEST(HtmlIntermediate, LinesCannotBeForgedAndTheFirstIssueIsComments) {
    EXPECT_EQ(jov::htmlTitleLine("A\tB\nC"), "<title>\tA B C\n");
    EXPECT_EQ(jov::htmlTableTitleLine({"Severity", "Issue", "Layer", "Issue"}),
              "<tab_title>Severity\tComments\tLayer\tIssue\n");
    EXPECT_EQ(jov::htmlTableTitleLine({}), "<tab_title>");
    const QString block = jov::htmlTextBlock({"<b>job</b>", "s", "today", "line1\n</text>", ""}, QString());
    EXPECT_TRUE(block.contains("&lt;b&gt;job&lt;/b&gt;"));
    EXPECT_TRUE(block.contains("line1<br>&lt;/text&gt;"));
    EXPECT_FALSE(block.contains("Job Description"));
    EXPECT_TRUE(block.endsWith("</p>\n\n</text>\n"));
}

}  // namespace

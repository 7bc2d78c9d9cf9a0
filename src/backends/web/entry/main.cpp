#include "app/Program.h"
#include "backends/web/WebPage.h"
#include "backends/web/WebPlatform.h"

int main()
{
    int status = 0;
    {
        WebPlatform platform;
        status = runProgram();
    }
    webPage::programEnded();
    return status;
}

#include "backends/linux/desktop/LinuxPlatform.h"

#include "backends/linux/desktop/DesktopStyle.h"
#include "platform/ProgramResourcesTable.h"

LinuxPlatform::LinuxPlatform() : resourceService(builtInProgramResources())
{
    installDesktopStyle();
}

/*
 * Lets the target load itself; a failed open keeps its old content.
 */
#include "platform/ResourceSource.h"

#include "platform/ResourceStream.h"

bool ProgramResourceSource::open(const ResourceName& name, ResourceStream& target) const
{
    return target.open(name);
}

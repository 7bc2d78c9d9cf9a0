#pragma once

#include "platform/ResourceName.h"

class ResourceStream;

// Where a loader takes a data file from. The loaders of pictures and palettes are told which
// source to read, so that the same name means the same file whatever else is open.
class ResourceSource
{
public:
    virtual ~ResourceSource() = default;
    // Fills target with the file called name; false when this source has no such file.
    virtual bool open(const ResourceName& name, ResourceStream& target) const = 0;
};

// The program's resources (RCDATA, borrowed in place), else files on disk: ResourceStream::open.
class ProgramResourceSource : public ResourceSource
{
public:
    bool open(const ResourceName& name, ResourceStream& target) const override;
};

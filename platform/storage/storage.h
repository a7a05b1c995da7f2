#pragma once
// The storage module in one include: the data folder, the device log and the object files.

#include "platform/storage/data_folder.h"
#include "platform/storage/device_log.h"
#include "platform/storage/object_file.h"

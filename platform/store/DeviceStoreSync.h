#pragma once
// Whether the device stores this process opens from now on wait for the disk at their checkpoints:
// SQLite's synchronous=NORMAL, the default, which an operating-system crash or a power cut costs
// at most the last flushes. Off (synchronous=OFF), a store never waits: a killed process still
// keeps every finished flush, since the kernel holds those writes, but a crash of the machine may
// leave the file damaged (the next open moves it aside and starts empty). For a process whose data
// directory is scratch, whose loss costs only a rerun, on a disk where each wait can take a tenth
// of a second. A store already open keeps the setting it opened with.
namespace platform {

void SetDeviceStoresDurable(bool durable);
bool DeviceStoresDurable();

}  // namespace platform

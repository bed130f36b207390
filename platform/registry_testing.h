// Test support for the settings file: a save that fails, or a process that
// is killed, at one step of the save. For tests only.
#pragma once

// The steps of a save, in their order.
enum class SaveStep {
  CreateTemporary,  // the temporary file beside the settings file
  Write,
  SyncFile,
  CloseFile,
  MoveAside,  // a file that is no settings file is kept under a new name
  Rename,     // the temporary file over the settings file
  SyncFolder,
};

enum class SaveFault {
  None,
  Fail,  // the step fails as with an input/output error (EIO)
  Kill,  // the process is killed (SIGKILL) just before the step
};

// Every later save meets `fault` at `step` (SaveFault::None: no fault).
void TestSettingsSaveFault(SaveStep step, SaveFault fault);

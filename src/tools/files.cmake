# No files of this subsystem yet.

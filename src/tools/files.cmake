# This folder has no source files.

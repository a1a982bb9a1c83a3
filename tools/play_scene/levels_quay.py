"""The play scene's quay levels, in the format of levels.py's LEVELS."""

QUAY_LEVELS = []

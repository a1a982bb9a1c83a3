"""The play scene's trailer levels, in the format of levels.py's LEVELS."""

TRAILER_LEVELS = []

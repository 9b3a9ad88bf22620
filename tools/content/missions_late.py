"""The trading missions 7 to 10, written like those of mission_tables.py (see its description)."""
from mission_tasks import TECH, export_task, import_task, value_task  # noqa: F401

# Authored prices of these missions, (mission, country, resource) -> (SellValue, BuyValue).
LATE_OVERRIDES = {}

LATE_MISSIONS = []

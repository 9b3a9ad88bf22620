"""The trading missions 3 to 6, written like those of mission_tables.py (see its description)."""
from mission_tasks import TECH, export_task, import_task, value_task  # noqa: F401

# Authored prices of these missions, (mission, country, resource) -> (SellValue, BuyValue).
MIDDLE_OVERRIDES = {}

MIDDLE_MISSIONS = []

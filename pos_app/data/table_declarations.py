# The tables of the till's database, one declaration each, in the order the create step
# makes them. tools/generate_tables.py turns them into the row, companion and table classes.
#
# Column options: null=True (nullable), default="<SQL constant>", unique=True,
# references="<table>", auto=True (INTEGER PRIMARY KEY AUTOINCREMENT).
# Table options: row=<row class name>, key=[<SQL names>] (default ["id"]),
# insert=True (the companion gets an insert constructor requiring the NOT NULL columns that
# have no default).

table("device_values", row="DeviceValue", key=["key"], insert=True, columns=[
    text("key"),
    text("value"),
])

table("sync_cursors", row="SyncCursor", key=["stream"], columns=[
    text("stream"),
    integer("cursor", null=True),
])

table("taxes", row="Taxe", insert=True, columns=[
    text("id"),
    text("name"),
    text("rate"),
])

table("units", row="Unit", insert=True, columns=[
    text("id"),
    text("name"),
    text("short_name", null=True),
    boolean("allows_decimal"),
])

table("categories", row="Category", insert=True, columns=[
    text("id"),
    text("parent_id", null=True),
    text("name"),
])

table("products", row="Product", insert=True, columns=[
    text("id"),
    text("name"),
    text("category_id", null=True),
    text("unit_id", null=True),
    text("tax_id", null=True),
    boolean("tax_inclusive"),
    boolean("is_active"),
    text("approval_status"),
])

table("variants", row="Variant", insert=True, columns=[
    text("id"),
    text("product_id"),
    text("name", null=True),
    text("sku", null=True),
    integer("price"),
    boolean("is_active"),
])

table("pack_sizes", row="PackSize", insert=True, columns=[
    text("id"),
    text("variant_id"),
    text("name"),
    text("quantity"),
    integer("price", null=True),
])

table("barcodes", row="Barcode", insert=True, columns=[
    text("id"),
    text("variant_id"),
    text("pack_size_id", null=True),
    text("code"),
])

table("stock_levels", row="StockLevel", key=["variant_id"], insert=True, columns=[
    text("variant_id"),
    text("quantity"),
])

table("staff_members", row="StaffMember", columns=[
    text("id"),
    text("name"),
    text("role"),
    text("permissions"),
    text("discount_limit_percent"),
    integer("pin_version"),
    text("pin_verifier", null=True),
    integer("pin_verifier_version", null=True),
    integer("failed_pins", default="0"),
    datetime("locked_until", null=True),
])

table("number_blocks", row="NumberBlock", columns=[
    text("id"),
    text("activation_id"),
    integer("epoch"),
    text("series"),
    text("number_prefix"),
    integer("start_value"),
    integer("end_value"),
    integer("next_value"),
])

table("shifts", row="Shift", insert=True, columns=[
    text("id"),
    text("activation_id"),
    integer("epoch"),
    text("staff_id"),
    integer("opening_cash"),
    datetime("opened_at"),
    datetime("closed_at", null=True),
    text("z_number", null=True),
    integer("counted_cash", null=True),
    integer("expected_cash", null=True),
    text("denominations", null=True),
    text("note", null=True),
])

table("sales", row="Sale", insert=True, columns=[
    text("id"),
    text("number", unique=True),
    text("shift_id", references="shifts"),
    text("staff_id"),
    text("approver_id", null=True),
    datetime("occurred_at"),
    datetime("device_time"),
    text("cart_discount_type", null=True),
    text("cart_discount_value", null=True),
    integer("subtotal"),
    integer("discount_total"),
    integer("tax_total"),
    integer("total"),
    integer("tendered", null=True),
    integer("change_given"),
    text("quotation_id", null=True),
])

table("sale_lines", row="SaleLine", key=["sale_id", "line_no"], columns=[
    text("sale_id", references="sales"),
    integer("line_no"),
    text("variant_id"),
    text("pack_size_id", null=True),
    text("name"),
    text("quantity"),
    text("base_quantity"),
    integer("unit_price"),
    text("line_discount_type", null=True),
    text("line_discount_value", null=True),
    text("tax_id", null=True),
    text("tax_rate"),
    boolean("tax_inclusive"),
    integer("line_gross"),
    integer("line_discount_amount"),
    integer("cart_discount_amount"),
    integer("tax_amount"),
    integer("line_total"),
])

table("sale_payments", row="SalePayment", key=["sale_id", "position"], columns=[
    text("sale_id", references="sales"),
    integer("position"),
    text("method"),
    integer("amount"),
    integer("tendered", null=True),
])

table("held_sales", row="HeldSale", insert=True, columns=[
    text("id"),
    text("label", null=True),
    text("staff_name"),
    text("lines"),
    text("cart_discount", null=True),
    datetime("created_at"),
    text("state", default="'open'"),
])

table("outbox", row="OutboxData", key=["seq"], insert=True, columns=[
    integer("seq", auto=True),
    text("record_id", unique=True),
    text("type"),
    text("activation_id"),
    integer("epoch"),
    datetime("occurred_at"),
    datetime("device_time"),
    text("staff_id", null=True),
    text("approver_id", null=True),
    text("payload"),
    text("state", default="'pending'"),
    integer("attempts", default="0"),
    text("last_code", null=True),
    datetime("next_attempt_at", null=True),
])

table("store_sales", row="StoreSale", columns=[
    text("id"),
    text("number"),
    text("register_name"),
    datetime("occurred_at"),
    integer("total"),
    boolean("voided"),
    text("document"),
])

table("open_quotations", row="OpenQuotation", columns=[
    text("id"),
    text("number"),
    text("valid_until"),
    integer("total"),
    text("document"),
])

table("returns", row="SaleReturn", insert=True, columns=[
    text("id"),
    text("number", unique=True),
    text("sale_id"),
    text("sale_number"),
    text("shift_id", references="shifts"),
    text("staff_id"),
    text("approver_id", null=True),
    text("reason"),
    datetime("occurred_at"),
    integer("total"),
    integer("tax_total"),
    boolean("reflected", default="0"),
])

table("return_lines", row="ReturnLine", key=["return_id", "line_no"], columns=[
    text("return_id", references="returns"),
    integer("line_no"),
    text("name"),
    text("variant_id"),
    text("quantity"),
    text("base_quantity"),
    text("disposition"),
    integer("amount"),
    integer("tax_amount"),
])

table("return_refunds", row="ReturnRefund", key=["return_id", "position"], insert=True, columns=[
    text("return_id", references="returns"),
    integer("position"),
    text("method"),
    integer("amount"),
])

table("sale_voids", row="SaleVoid", insert=True, columns=[
    text("id"),
    text("sale_id", unique=True),
    text("staff_id"),
    text("reason"),
    datetime("occurred_at"),
])

table("cash_movements", row="CashMovementRow", insert=True, columns=[
    text("id"),
    text("shift_id", references="shifts"),
    text("staff_id"),
    text("type"),
    integer("amount"),
    text("reason"),
    datetime("occurred_at"),
    text("approver_id", null=True),
])

table("quotations", row="LocalQuotation", insert=True, columns=[
    text("id"),
    text("number"),
    text("valid_until"),
    integer("total"),
    text("document"),
    text("state"),
    datetime("created_at"),
])

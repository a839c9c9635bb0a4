import { invokeCommand } from '../invoke';
import type {
  AnnualMaintenanceUpsert,
  MaintenanceMaterialUpsert,
  MaintenanceProjectUpsert,
  MaintenanceTaskUpsert,
} from '../shapes';

/** Every task without a status (done ones last), else the tasks of that status. */
export const listMaintenanceTasks = (status?: string) => invokeCommand('list_maintenance_tasks', { status: status ?? null });
/** Newest opened first. */
export const listMaintenanceTasksForProject = (projectId: number) =>
  invokeCommand('list_maintenance_tasks_for_project', { projectId });
export const upsertMaintenanceTask = (payload: MaintenanceTaskUpsert) => invokeCommand('upsert_maintenance_task', { payload });
export const deleteMaintenanceTask = (id: number) => invokeCommand('delete_maintenance_task', { id });

/** Soonest due first, jobs without a due date last. */
export const listAnnualMaintenance = () => invokeCommand('list_annual_maintenance');
export const upsertAnnualMaintenance = (payload: AnnualMaintenanceUpsert) =>
  invokeCommand('upsert_annual_maintenance', { payload });
export const deleteAnnualMaintenance = (id: number) => invokeCommand('delete_annual_maintenance', { id });
/** Stamps today, moves the due date on by the interval and logs a finished task; answers the job. */
export const completeAnnualMaintenance = (id: number, cost: number, notes: string) =>
  invokeCommand('complete_annual_maintenance', { id, cost, notes });

/** Open projects first, newest start first within each group; each with its task and material counts. */
export const listMaintenanceProjects = () => invokeCommand('list_maintenance_projects');
export const upsertMaintenanceProject = (payload: MaintenanceProjectUpsert) =>
  invokeCommand('upsert_maintenance_project', { payload });
/** The project's tasks and materials stay, with no project. */
export const deleteMaintenanceProject = (id: number) => invokeCommand('delete_maintenance_project', { id });

/** By name; every material without a project id, else that project's. */
export const listMaintenanceMaterials = (projectId?: number) =>
  invokeCommand('list_maintenance_materials', { projectId: projectId ?? null });
export const upsertMaintenanceMaterial = (payload: MaintenanceMaterialUpsert) =>
  invokeCommand('upsert_maintenance_material', { payload });
export const deleteMaintenanceMaterial = (id: number) => invokeCommand('delete_maintenance_material', { id });
